# cos_series_crlf(IN OUT): OUT is the text file IN with CR LF line ends,
# as Windows' editors show them; it serves at configure time and in a
# script.
function(cos_series_crlf in out)
  file(READ "${in}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${out}" "${text}")
endfunction()
