proc main {n} {
  for {set i 1} {$i <= $n} {incr i} {
    set a($i) $i
  }
  set s 0
  foreach k [array names a] {
    incr s $a($k)
  }
  puts $s
}
main @N@
