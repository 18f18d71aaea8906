proc main {n} {
  set s ""
  for {set i 1} {$i <= $n} {incr i} {
    append s $i ","
  }
  puts [string length $s]
}
main @N@
