proc main {n} {
  set t ""
  for {set i 1} {$i <= $n} {incr i} {
    append t "alpha,beta," $i ",delta\n"
  }
  set s 0
  foreach l [split [string range $t 0 end-1] "\n"] {
    incr s [lindex [split $l ","] 2]
  }
  puts $s
}
main @N@
