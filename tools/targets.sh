# Source this file: which Windows targets this machine can run.
#   leilao_probe_targets   sets LEILAO_BUILD_TARGETS ("x86 x64": every machine
#                          cross-builds both), LEILAO_TARGETS (the targets whose
#                          programs run here: "x86 x64" or "x64") and, when x86
#                          does not run, LEILAO_SKIPPED_WHY (one line saying why)
#
# x64 runs on every machine (64-bit Wine). x86 needs a kernel that executes
# 32-bit programs: the probe runs a tiny static i386 program (it only exits
# with status 42), so it needs no package installed. LEILAO_FORCE_NO_32BIT=1
# makes the probe answer no, to try the x64-only path on any machine.

leilao_can_run_32bit() {
  if [ "${LEILAO_FORCE_NO_32BIT:-0}" = 1 ]; then
    LEILAO_SKIPPED_WHY="x86: built; tests not run: LEILAO_FORCE_NO_32BIT=1 treats this machine as one that cannot run 32-bit programs"
    return 1
  fi
  local dir="${LEILAO_CACHE_DIR:-${AUCTION_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/leilao-build}}"
  mkdir -p "$dir"
  local probe
  probe="$(mktemp "$dir/probe-i386.XXXXXX")"
  # ELF header, one loadable segment, then: mov eax,1; mov ebx,42; int 0x80 (exit(42)).
  local elf='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00'
  elf+='\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00'
  elf+='\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
  elf+='\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
  elf+='\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80'
  printf "$elf" >"$probe"
  chmod +x "$probe"
  local status=0
  "$probe" >/dev/null 2>&1 || status=$?
  rm -f "$probe"
  if [ "$status" = 42 ]; then
    return 0
  fi
  LEILAO_SKIPPED_WHY="x86: built; tests not run: this machine's kernel cannot run 32-bit programs (so no 32-bit Wine)"
  return 1
}

leilao_probe_targets() {
  LEILAO_SKIPPED_WHY=""
  LEILAO_BUILD_TARGETS="x86 x64"
  if leilao_can_run_32bit; then
    LEILAO_TARGETS="x86 x64"
  else
    LEILAO_TARGETS="x64"
  fi
}
