# Run by cpack once the files to pack are staged (CPACK_PRE_BUILD_SCRIPTS):
# the folders it made get the modes of an installed tree, 755, whatever
# the umask made them.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
