namespace eval other {
  proc bump {p} {
    incr ::total $p
  }
}
proc main {n} {
  set ::total 0
  for {set i 1} {$i <= $n} {incr i} {
    namespace eval ::other [list bump $i]
  }
  puts $::total
}
main @N@
