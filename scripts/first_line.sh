# Sourced by the web scripts. first_line FILE PID TENTHS: waits until the program started in the
# background as PID has written its first line (the address it serves) to FILE, has ended, or
# TENTHS tenths of a second have passed; then prints that line, or nothing if there is none.
first_line() {
  local file=$1 pid=$2 tenths=$3
  for _ in $(seq "$tenths"); do
    [ -s "$file" ] && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  head -1 "$file"
}
