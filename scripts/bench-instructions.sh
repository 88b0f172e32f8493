#!/usr/bin/env bash
# Instructions per line of `jwg place` and `jwg reemit --curves`, stage by
# stage: `valgrind --tool=callgrind` (exact counts, not timings) on files of
# COUNT texts and COUNT mixed entities from jwgen. Prints a markdown table
# (also saved beside the files, with each run's callgrind output and the
# stage of every function, for the next round to start from).
#
#   bash scripts/bench-instructions.sh [--no-build]
#
# Environment: COUNT (default 100000), SEED (default 1), OUT_DIR (default
# build/linux-release/bench-instructions), JWG and JWGEN (default the
# release build's, to measure another build).
#
# How a function's instructions find their stage: callgrind_annotate gives
# every function's own (exclusive) instructions and, for every call, the
# instructions spent inside it (inclusive). A function that a rule below
# names belongs to the rule's stage. Every other function is a helper
# (memcpy, the heap, a std::string member, ...): its instructions go to its
# callers in proportion to what each call cost, up the call graph, until
# they reach a named function. A rule of mode `tree` keeps what its
# helpers hand it; a rule of mode `self` keeps only the named function's
# own instructions and lets its helpers' go further up (for a command's
# driver, so that a helper no rule names is not hidden in it).
# Whatever reaches the top without meeting a named function is reported as
# "unassigned": when it grows, a rule is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

COUNT=${COUNT:-100000}
SEED=${SEED:-1}
BUILD=build/linux-release
OUT_DIR=${OUT_DIR:-$BUILD/bench-instructions}
JWG=${JWG:-$BUILD/jwg/jwg}
JWGEN=${JWGEN:-$BUILD/bench/gen/jwgen}

# The stages, in the order of a run, and the functions of each: an extended
# regular expression matched against the demangled name (anonymous
# namespaces left out) with its arguments and its [object]; anchor it at
# the start, or an argument's type matches too. The first rule that
# matches wins. Inlined code counts where it was inlined (the reader's
# tokenising is inside ReadLines, for one).
RULE_STAGE=() RULE_MODE=() RULE_PATTERN=()
rule() { RULE_STAGE+=("$1") RULE_MODE+=("$2") RULE_PATTERN+=("$3"); }
#    stage                    mode  functions
rule "read file"              tree '^plat::ReadFile|^jwg::ReadInput\('
rule "capacity pre-pass"      tree '^TJGdata::ReadTempBytes\(|^jww::ReadRules::ReadBytes\(|^jww::ReadTempBytesUsingUp\(|^(jww::)?CountKinds|^plat::PrefaultAhead'
rule "decode CP932"           tree '^plat::(TextBlocks|AppendDecoded|HostCp932|Windows932::|[A-Za-z]*Decode)|^(plat::)?DecodeUtf8'
rule "line split + tokenise"  tree '^ReadLines\(|^LineTokens::(Split|LineTokens)\(|^(jww::)?(BasicLineSplitter|StopWindow|ScanStops|[A-Za-z]*Tokeni[sz]e)'
rule "rule lookup"            tree '^FindRule\(|^(jww::)?[A-Za-z]*(RuleFor|DispatchRule)'
rule "number parse"           tree '^TextTo(Float|Int)\(|^LineTokens::(F|I|IFrom)\(|^jww::(Read|Parse)(Float|Int|Number)'
rule "record fill"            tree '^jww::ReadRules::|^ApplyLine\(|^TJGdata::SetEnt|^jww::(AppendEntity|GrowFor|Reserve)[<(]|^std::vector<TJwwEnt'
rule "served base-point set"  tree '^TBasePointSet::|^RunPlacement\(|^AddBasePoint\('
rule "command building"       tree '^TJGdata::(S_|Send|ReserveMem|CheckOneLine)|^TJwwLines::|^(jww::)?(NumberLine|IntLine|HexLine|Append(Float|Int)Text|(Float|Int)ToText)'
rule "answer encode"          tree '^jww::(WriteAnswer\(|AnswerProducer\(|AnswerEncoder::)|^plat::(AppendEncoded|[A-Za-z]*Encode|WriteFile)|^jwg::WriteOutput\('
rule "summary/teardown"       tree '^TJGdata::~TJGdata\(|^TJGdata::(DataFree|DataInit)\(|^PointLines\('
rule "summary/teardown"       self '^Cmd(Place|Reemit)\('
rule "other"                  tree '^TProgressLabel::|^jwg::Progress::|^plat::EscDown|^jwg::(Parse|Command|Err)|^_dl_(lookup|relocate)|^_init|^_GLOBAL__sub_I|^mi_|^plat::PreferLargeHeap|^__static_initialization'
rule "other"                  self 'ld-linux[^[]*]$'  # the loader, whose entry calls everything

# The runs: name, jwgen's mix, jwg's command, what a line is.
RUNS=(
  "place|texts|place|text line"
  "place|mixed|place|entity"
  "reemit|texts|reemit --curves|answer line"
  "reemit|mixed|reemit --curves|answer line"
)

if [ "${1:-}" != "--no-build" ]; then
  if ! command -v valgrind >/dev/null || ! command -v callgrind_annotate >/dev/null ||
     ! command -v cmake >/dev/null || ! command -v ninja >/dev/null; then
    bash scripts/install-deps.sh
  fi
  cmake --preset linux-release >/dev/null
  cmake --build --preset linux-release --target jwg jwgen >/dev/null
fi
if [ ! -x "$JWG" ] || [ ! -x "$JWGEN" ]; then echo "build jwg and jwgen first" >&2; exit 1; fi
mkdir -p "$OUT_DIR"

RULES="$OUT_DIR/rules.tsv"
for i in "${!RULE_STAGE[@]}"; do
  printf '%s\t%s\t%s\n' "${RULE_STAGE[$i]}" "${RULE_MODE[$i]}" "${RULE_PATTERN[$i]}"
done >"$RULES"

# Reads callgrind_annotate's caller tree (on standard input) and the rules;
# prints "stage<TAB>instructions" for every stage, "unassigned" and
# "total", and writes every function's share to the file `functions`.
attribute() {
  awk -v rules="$RULES" -v functions="$1" '
    function num(s) { gsub(/,/, "", s); return s + 0 }
    BEGIN {
      while ((getline line < rules) > 0) {
        split(line, r, "\t")
        nrules++; rstage[nrules] = r[1]; rmode[nrules] = r[2]; rpat[nrules] = r[3]
      }
      ncallers = 0
    }
    /PROGRAM TOTALS/ { total = num($1); next }
    /^$/ { ncallers = 0; next }
    match($0, /^ *[0-9,]+ \( *[0-9.]+%\)  [<*] +/) {
      head = substr($0, 1, RLENGTH)
      name = substr($0, RLENGTH + 1)
      mark = head ~ /</ ? "<" : "*"
      sub(/^[^:]*:/, "", name)          # the source file, often ???
      sub(/ \([0-9,]+x\)/, "", name)    # a caller'\''s call count
      known[name] = 1
      if (mark == "<") {
        ncallers++; callerName[ncallers] = name; callerCost[ncallers] = num($1)
        next
      }
      self[name] += num($1)
      for (k = 1; k <= ncallers; k++) {
        c = callerName[k]
        if (c == name) continue         # recursion: already in its own count
        nedges++; efrom[nedges] = c; ecost[nedges] = callerCost[k]
        nin[name]++; into[name, nin[name]] = nedges; insum[name] += callerCost[k]
      }
      ncallers = 0
    }
    END {
      # Code that a library inlined from another source file is listed
      # apart, without its object and without callers: it joins the
      # function of that name that has an object (the largest, if the
      # name is in two objects).
      for (f in known) if (f !~ / \[[^[]*\]$/ && !(f in nin)) orphan[f] = 1
      for (g in known)
        if (match(g, / \[[^[]*\]$/) && (substr(g, 1, RSTART - 1) in orphan)) {
          b = substr(g, 1, RSTART - 1)
          if (!(b in host) || self[g] > self[host[b]]) host[b] = g
        }
      for (b in host) { self[host[b]] += self[b]; self[b] = 0 }
      for (f in known) {
        bare = f
        gsub(/\(anonymous namespace\)::/, "", bare)
        for (i = 1; i <= nrules; i++)
          if (bare ~ rpat[i]) { stage[f] = rstage[i]; mode[f] = rmode[i]; break }
      }
      # up[f, s]: the part of what f hands up that ends in stage s. A
      # function of mode tree keeps what it is handed; a helper, or a
      # function of mode self, hands it on to its callers in proportion to
      # what each call cost; what reaches the top is unassigned.
      stages["unassigned"] = 1
      for (i = 1; i <= nrules; i++) stages[rstage[i]] = 1
      for (f in known) if (!(f in nin)) up[f, "unassigned"] = 1
      for (round = 0; round < 1000; round++) {
        changed = 0
        for (f in known) {
          if (!(f in nin) || ((f in stage) && mode[f] == "tree")) continue
          delete next_
          for (k = 1; k <= nin[f]; k++) {
            e = into[f, k]; c = efrom[e]; w = ecost[e] / insum[f]
            if ((c in stage) && mode[c] == "tree") next_[stage[c]] += w
            else for (s in stages) if ((c, s) in up) next_[s] += up[c, s] * w
          }
          for (s in stages) {
            v = (s in next_) ? next_[s] : 0
            old = ((f, s) in up) ? up[f, s] : 0
            if (v - old > 1e-12 || old - v > 1e-12) changed = 1
            if (v > 0 || old > 0) up[f, s] = v
          }
        }
        if (!changed) break
      }
      # Each function: its own instructions and the stages they went to.
      for (f in known) {
        if (self[f] < 0.5) continue
        where = ""
        if (f in stage) {
          byStage[stage[f]] += self[f]; where = stage[f]
        } else {
          n = 0
          for (s in stages)
            if (((f, s) in up) && up[f, s] > 0) {
              byStage[s] += up[f, s] * self[f]
              if (up[f, s] >= 0.005) { n++; part[n] = up[f, s]; partStage[n] = s }
            }
          for (i = 1; i <= n; i++) {         # the largest part first
            for (j = i + 1; j <= n; j++)
              if (part[j] > part[i]) {
                t = part[i]; part[i] = part[j]; part[j] = t
                t = partStage[i]; partStage[i] = partStage[j]; partStage[j] = t
              }
            where = where (i > 1 ? ", " : "") sprintf("%s %.0f%%", partStage[i], 100 * part[i])
          }
        }
        printf "%.0f\t%s\t%s\n", self[f], where, f > functions
      }
      for (s in byStage) { printf "%s\t%.0f\n", s, byStage[s]; sum += byStage[s] }
      if (sum - total > total / 1000 || total - sum > total / 1000)
        printf "bench-instructions: the stages hold %.0f of %.0f instructions\n", sum, total > "/dev/stderr"
      printf "total\t%.0f\n", total
    }'
}

# Thousands separated by commas, as the tables write them.
commas() { awk -v n="$1" 'BEGIN { s = sprintf("%.0f", n); while (s ~ /[0-9][0-9][0-9][0-9]/) sub(/[0-9][0-9][0-9]([,]|$)/, ",&", s); print s }'; }

declare -A PER_LINE LINES UNIT TOTAL
declare -A LISTED
STAGE_ORDER=()
for s in "${RULE_STAGE[@]}"; do
  [ -n "${LISTED[$s]:-}" ] || STAGE_ORDER+=("$s")
  LISTED[$s]=1
done

for run in "${RUNS[@]}"; do
  IFS='|' read -r cmd mix args unit <<<"$run"
  key="$cmd-$mix"
  file="$OUT_DIR/$mix-$COUNT.txt"
  answer="$OUT_DIR/$key.answer.txt"
  "$JWGEN" --seed "$SEED" --count "$COUNT" --mix "$mix" -o "$file" 2>/dev/null
  # shellcheck disable=SC2086 # the command and its option are two words
  valgrind --tool=callgrind --callgrind-out-file="$OUT_DIR/$key.callgrind.out" \
    "$JWG" $args "$file" -o "$answer" >/dev/null 2>&1 ||
    { echo "failed: valgrind --tool=callgrind $JWG $args $file" >&2; exit 1; }
  case $unit in
    "answer line") lines=$(wc -l <"$answer") ;;
    *) lines=$COUNT ;;
  esac
  rm -f "$answer"
  callgrind_annotate --tree=caller --inclusive=no --threshold=100 --auto=no \
    "$OUT_DIR/$key.callgrind.out" >"$OUT_DIR/$key.tree.txt"
  attribute "$OUT_DIR/$key.functions.tsv.tmp" <"$OUT_DIR/$key.tree.txt" >"$OUT_DIR/$key.stages.tsv"
  while IFS=$'\t' read -r stage n; do
    PER_LINE[$key|$stage]=$(awk -v n="$n" -v l="$lines" 'BEGIN { printf "%.0f", n / l }')
    if [ "$stage" = total ]; then TOTAL[$key]=$n; fi
  done <"$OUT_DIR/$key.stages.tsv"
  sort -t$'\t' -k1,1nr "$OUT_DIR/$key.functions.tsv.tmp" >"$OUT_DIR/$key.functions.tsv"
  rm -f "$OUT_DIR/$key.functions.tsv.tmp"
  LINES[$key]=$lines
  UNIT[$key]=$unit
done

if git rev-parse --short HEAD >/dev/null 2>&1 && [ "$JWG" = "$BUILD/jwg/jwg" ]; then
  TREE="the tree of $(git rev-parse --short HEAD)"
  git diff --quiet HEAD -- 2>/dev/null || TREE="$TREE with uncommitted changes"
else
  TREE="$JWG"
fi

{
  echo "Instructions per line by stage (\`valgrind --tool=callgrind\`, exact), $TREE, $COUNT entities (jwgen --seed $SEED):"
  echo
  header="| stage |" sep="|---|"
  for run in "${RUNS[@]}"; do
    IFS='|' read -r cmd mix args unit <<<"$run"
    header="$header \`$args\`, $mix: per ${UNIT[$cmd-$mix]} |"
    sep="$sep---:|"
  done
  echo "$header"
  echo "$sep"
  for stage in "${STAGE_ORDER[@]}" unassigned total; do
    row="| $stage |"
    [ "$stage" = total ] && row="| **total** |"
    for run in "${RUNS[@]}"; do
      IFS='|' read -r cmd mix args unit <<<"$run"
      v=$(commas "${PER_LINE[$cmd-$mix|$stage]:-0}")
      [ "$stage" = total ] && v="**$v**"
      row="$row $v |"
    done
    echo "$row"
  done
  row="| instructions, lines |"
  for run in "${RUNS[@]}"; do
    IFS='|' read -r cmd mix args unit <<<"$run"
    row="$row $(awk -v n="${TOTAL[$cmd-$mix]}" 'BEGIN { printf "%.1f M", n / 1e6 }') / $(commas "${LINES[$cmd-$mix]}") |"
  done
  echo "$row"
  echo
  echo "Largest functions by their own instructions per line, and the stages they were counted in:"
  for run in "${RUNS[@]}"; do
    IFS='|' read -r cmd mix args unit <<<"$run"
    echo
    echo "- \`$args\`, $mix: $(head -n 10 "$OUT_DIR/$cmd-$mix.functions.tsv" |
      awk -F'\t' -v l="${LINES[$cmd-$mix]}" '
        { name = $3
          gsub(/\(anonymous namespace\)::|\[abi:cxx11\]/, "", name)
          while (gsub(/<[^<>]*>/, "", name)) {}   # template arguments
          sub(/ \[.*/, "", name); sub(/\(.*/, "", name); sub(/^.* /, "", name)
          out = out (NR > 1 ? "; " : "") sprintf("%s %.0f (%s)", name, $1 / l, $2) }
        END { print out }')"
  done
} | tee "$OUT_DIR/report.md"
