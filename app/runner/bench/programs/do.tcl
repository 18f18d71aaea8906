proc main {n} {
  set s 0
  for {set i 1} {$i <= $n} {incr i} {
    eval {incr s $i}
  }
  puts $s
}
main @N@
