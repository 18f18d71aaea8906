proc main {n} {
  for {set i 1} {$i <= $n} {incr i} {
    set a(k$i) $i
  }
  set s 0
  foreach {k e} [array get a] {
    incr s $e
  }
  puts $s
}
main @N@
