proc main {count} {
  set t ""
  for {set i 0} {$i < $count} {incr i} {
    append t "abc defg "
  }
  set n 0
  foreach w $t {
    incr n [string length $w]
  }
  puts $n
}
main @N@
