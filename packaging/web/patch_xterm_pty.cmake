cmake_minimum_required(VERSION 3.25)
# xterm-pty, fixed for the page at build time (npm ci installs it as
# published): each fix below replaces one exact piece of its code, and the
# build fails if a piece is not there exactly once, as when a later version
# has changed it; the fix is then to be looked at again.
#   - A line passed up to the program was spread into one call's arguments
#     (push(...line)), which overflows the stack for a long pasted line
#     (some 100 000 characters) and loses it; the program's output goes
#     down to the terminal the same way. Both are copied one by one.
#   - A line being typed grows without bound. A Linux terminal keeps at most
#     4095 characters of it (N_TTY's limit) and drops the rest, but for the
#     line's end; the page's terminal does the same, which also bounds the
#     work a huge paste makes.
#   - Its last line names a source map (index.mjs.map) that the page does
#     not ship: a browser's developer tools would report it missing.
#   cmake -DIN=<xterm-pty's index.mjs> -DOUT=<the page's xterm-pty.mjs>
#     -P patch_xterm_pty.cmake
file(READ ${IN} code)
function(fix what from to)
  string(LENGTH "${code}" before)
  string(REPLACE "${from}" "" without "${code}")
  string(LENGTH "${without}" after)
  string(LENGTH "${from}" length)
  math(EXPR found "(${before} - ${after}) / ${length}")
  if(NOT found EQUAL 1)
    message(FATAL_ERROR "${IN}: ${what}: expected this once, found it "
      "${found} times, so the fix needs looking at again for this version "
      "of xterm-pty:\n  ${from}")
  endif()
  string(REPLACE "${from}" "${to}" code "${code}")
  set(code "${code}" PARENT_SCOPE)
endfunction()

fix("a line up to the program"
  "this.fromLdiscToUpperBuffer.push(...i)"
  "i.forEach(c=>this.fromLdiscToUpperBuffer.push(c))")
fix("output down to the terminal"
  "this.fromLdiscToLowerBuffer.push(...a)"
  "a.forEach(c=>this.fromLdiscToLowerBuffer.push(c))")
fix("N_TTY's limit on the line being typed"
  "else e==10&&this.T.INLCR_P&&(e=13);"
  "else e==10&&this.T.INLCR_P&&(e=13);if(this.T.ICANON_P&&e!=10&&this.toUpperBuf.length>=4095)return;")
fix("the comment naming its source map"
  "\n//# sourceMappingURL=index.mjs.map" "\n")
file(WRITE ${OUT} "${code}")
