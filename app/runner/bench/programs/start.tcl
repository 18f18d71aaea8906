puts @N@
