# Read by cpack before it makes each package: the time that the
# packages' files carry, the source date of the build.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_COS_SERIES_EPOCH}")
