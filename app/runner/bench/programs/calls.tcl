proc bump {p} {
  incr p
}
proc main {n} {
  for {set i 1} {$i <= $n} {incr i} {
    bump $i
  }
  puts [expr {$i - 1}]
}
main @N@
