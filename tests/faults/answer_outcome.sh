# Sourced by the kill tests. After a killed run, the folder DIR must hold
# exactly the host's file, either untouched (WORK/host.txt) or the complete
# answer (WORK/ref/JWC_TEMP.TXT): never a part of it, never a temporary
# file. Usage: check_outcome WHAT DIR WORK (fail must be defined).
check_outcome() {
  local what=$1 dir=$2 work=$3 names
  names=$(ls -A "$dir")
  [ "$names" = JWC_TEMP.TXT ] || fail "$what: the folder holds: $names"
  if cmp -s "$dir/JWC_TEMP.TXT" "$work/host.txt"; then
    echo "$what: the host's file, untouched"
  elif cmp -s "$dir/JWC_TEMP.TXT" "$work/ref/JWC_TEMP.TXT"; then
    echo "$what: the complete answer"
  else
    fail "$what: a partial or foreign answer"
  fi
}
