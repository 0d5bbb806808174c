#!/bin/bash
# SPDX-License-Identifier: MIT
# How strong the tests are: each mutant below changes one line of the game's
# rules or of the code around them (settings, bindings, sounds, recording,
# the tools), and the tests it is tried against must fail on every one: the
# fast tests (ctest label "fast"), or the tests of another program that its
# "against" line names.
#
# The mutants are applied to a copy of the source tree in the build folder,
# never to the tree itself. The copy is configured and built once; each
# mutant then rebuilds only the test program it is tried against, runs its
# tests until the first failure, and is reverted before the next one, also when the run is
# interrupted. Each mutant names an exact piece of text that must occur once
# in its file: when the code around a rule changes, the run stops and says
# which mutant lost its place, rather than quietly testing less.
#
# Usage: tests/mutation_test.sh [--check] [--all] [BUILD_FOLDER]   (default: build-mutation)
#   --check         only checks that the mutants find their text, building nothing
#   --all           the extra mutants too
#   MUTANTS=REGEX   only the mutants whose name matches, extra or not
# Exit status: 0 when every mutant was killed, 1 otherwise.
set -euo pipefail

check_only=
all=
while [ $# -gt 0 ]; do
    case "$1" in
    --check) check_only=1 ;;
    --all) all=1 ;;
    *) break ;;
    esac
    shift
done
root=$(cd "$(dirname "$0")/.." && pwd)
only=${MUTANTS:-}
jobs=2

names=()
files=()
anchors=()
replacements=()
extras=()
targets=()
selections=()
# The tests a mutant is tried against: the fast tests, unless an "against"
# line before it names another test program and which of its tests to run.
target=ulvaren_tests
selection=
# against TARGET REGEX: the mutants below are tried against the tests of
# TARGET whose names match REGEX (ctest -R); "against fast" goes back to the
# fast tests.
against() {
    if [ "$1" = fast ]; then
        target=ulvaren_tests
        selection=
    else
        target=$1
        selection=$2
    fi
}
# mutant NAME FILE TEXT REPLACEMENT: TEXT, found exactly once in FILE,
# becomes REPLACEMENT. An extra mutant runs only with --all or when MUTANTS
# names it: they are all killed today, and leaving them out keeps the CI job
# short.
mutant() {
    names+=("$1")
    files+=("$2")
    anchors+=("$3")
    replacements+=("$4")
    extras+=("")
    targets+=("$target")
    selections+=("$selection")
}
extra() {
    mutant "$@"
    extras[${#extras[@]} - 1]=1
}

# Walking, and the right edge that brings the next screen.
mutant walk.wall-ahead src/hero/Walking.cpp 'FieldItem(Offset(FX, 10), Offset(FY, -12))' 'FieldItem(Offset(FX, 11), Offset(FY, -12))'
mutant walk.ledge-drop src/hero/Walking.cpp 'FX = Offset(FX, 5);' 'FX = Offset(FX, 4);'
mutant walk.left-bound src/hero/Walking.cpp 'if (FX < 2) {' 'if (FX < 1) {'
mutant walk.turn-frame src/hero/Walking.cpp 'FCurImg + int64_t{10}' 'FCurImg + int64_t{9}'
extra walk.frame-cycle src/hero/Walking.cpp 'FCurImg == 8 ? 1' 'FCurImg == 7 ? 1'
mutant screen.right-edge src/hero/Walking.cpp 'if (FX > 280) {' 'if (FX > 281) {'
# The key dispatch: the shot holds the walk; the dead take no orders.
mutant keys.shot-holds-left src/GameKeys.cpp 'FKeys[vk::Left] && !FHeroShoot' 'FKeys[vk::Left]'
mutant keys.shot-holds-right src/GameKeys.cpp 'FKeys[vk::Right] && !FHeroShoot' 'FKeys[vk::Right]'
mutant keys.dead-no-orders src/GameKeys.cpp 'if (FHeroDead) {' 'if (FHeroDead && FHeroJump) {'
# Jumping and falling.
mutant jump.velocity src/hero/HeroUpdate.cpp 'FVelY = -10.0;' 'FVelY = -11.0;'
mutant jump.gravity src/hero/ExtendedSum.h 'ExtendedGravity{0x8ccccccccccccccdULL, -64}' 'ExtendedGravity{0x8000000000000000ULL, -64}'
mutant jump.head-stop src/hero/HeroUpdate.cpp '        FVelY = 0.0;
    }
    FVelY = Accumulate(FVelY, GRAVITY);' '        FVelY = 1.0;
    }
    FVelY = Accumulate(FVelY, GRAVITY);'
mutant jump.head-probe-lower src/hero/HeroUpdate.cpp 'RangeCheck<int32_t>(FY - int64_t{24})' 'RangeCheck<int32_t>(FY - int64_t{23})'
mutant jump.head-probe-higher src/hero/HeroUpdate.cpp 'RangeCheck<int32_t>(FY - int64_t{24})' 'RangeCheck<int32_t>(FY - int64_t{25})'
mutant fall.landing-lift src/hero/HeroUpdate.cpp 'FY = RangeCheck<int32_t>(FY - int64_t{1});' 'FY = RangeCheck<int32_t>(FY - int64_t{2});'
mutant fall.out-of-field src/hero/HeroUpdate.cpp 'if (FY > 167) {' 'if (FY > 168) {'
mutant fall.picture-bottom src/hero/HeroUpdate.cpp 'FHeroJump && FY >= GH' 'FHeroJump && FY > GH'
# The shot.
mutant shot.length src/hero/HeroUpdate.cpp 'FShootDelay = 50;' 'FShootDelay = 51;'
mutant shot.line-of-fire src/enemies/Contact.cpp 'e.EY) > 12)' 'e.EY) > 13)'
mutant shot.one-kill src/enemies/Contact.cpp 'FHeroDead || !FHeroShoot || FAKill' 'FHeroDead || !FHeroShoot'
extra shot.nearest src/enemies/Contact.cpp '(forward && e.EX < FirstEnX)' '(forward && e.EX > FirstEnX)'
# Contact.
mutant contact.box-width src/enemies/Contact.cpp 'heroX < int64_t{AEnemy.EX} + 20' 'heroX < int64_t{AEnemy.EX} + 21'
mutant contact.turns-down src/enemies/Contact.cpp 'FVelY = std::fabs(FVelY);' 'FVelY = -std::fabs(FVelY);'
# Patrols.
mutant patrol.left-limit src/enemies/Patrol.cpp 'EX < 10 ||' 'EX < 9 ||'
extra patrol.floor-ahead src/enemies/Patrol.cpp 'FieldItem(Offset(EX, 20), EY) == 0' 'FieldItem(Offset(EX, 21), EY) == 0'
mutant patrol.backward-frames src/enemies/Patrol.cpp 'EDirection == -1 ? 8 : 0' 'EDirection == -1 ? 7 : 0'
extra patrol.death-frames src/enemies/Patrol.cpp 'EDirection == 1 ? 24 : 32' 'EDirection == 1 ? 24 : 31'
# Screen and level changes, and the collision query under them.
extra screen.enemy-direction src/world/GameStart.cpp 'enemy->EDirection = 1;' 'enemy->EDirection = -1;'
extra level.hero-start src/world/GameStart.cpp 'FY = 144;' 'FY = 145;'
mutant level.next-number src/world/GameStart.cpp 'static_cast<int64_t>(FSceNum) + 1)' 'static_cast<int64_t>(FSceNum) + 2)'
extra field.row src/world/GameField.cpp '(static_cast<int64_t>(AY) + 24) / 24' '(static_cast<int64_t>(AY) + 23) / 24'
# The loaders' checks.
mutant load.enemy-count src/world/ScenarioFile.cpp 'if (value > MaxEnemys) {' 'if (value > MaxEnemys + 1) {'
extra load.enemy-type src/world/ScenarioFile.cpp 'e.EType > MaxEnemyType' 'e.EType > MaxEnemyType + 1'
extra load.sprite-width src/graphics/Sprite.cpp 'static_cast<int64_t>(word(0)) + 1' 'static_cast<int64_t>(word(0)) + 2'
mutant load.sprite-size src/graphics/Sprite.cpp 'size - static_cast<int64_t>(HeaderSize) < count' 'size - static_cast<int64_t>(HeaderSize) <= count'
# The title.
mutant title.fade-length src/GameTitle.cpp 'if (FFadeStep < 64) {' 'if (FFadeStep < 63) {'
extra title.start-key src/GameTitle.cpp "FKeys['Z']" "FKeys['X']"
# Drawing: the transparent index, the order of the tiles, the hero over the
# enemies.
mutant draw.transparent src/graphics/Blitter.cpp 'if (PixIdx == 0) {' 'if (PixIdx == 16) {'
extra draw.tile-order src/world/Background.cpp 'for (int N = 1; N <= 80; ++N) {' 'for (int N = 80; N >= 1; --N) {'
mutant draw.hero-over-enemies src/GameFrame.cpp '    DrawEnemySprites();
    DrawHeroSprites();' '    DrawHeroSprites();
    DrawEnemySprites();'
# The settings file: comments, sections, numbers and flags read, and each
# kind of value written back.
mutant settings.semicolon-comment src/app/Settings.cpp "line.front() == '#' || line.front() == ';'" "line.front() == '#'"
mutant settings.section-name src/app/Settings.cpp 'Trim(line.substr(1, line.size() - 2))' 'Trim(line.substr(1, line.size() - 1))'
mutant settings.number-range src/app/Settings.cpp 'number > field.High)' 'number > field.High + 1)'
mutant settings.flag-true src/app/Settings.cpp 'field.Field(Settings) = true;' 'field.Field(Settings) = false;'
mutant settings.write-flag src/app/Settings.cpp '? "true" : "false"' '? "false" : "true"'
mutant settings.write-key-list src/app/Settings.cpp 'text.append(text.empty() ? "" : " ").append(KeyChordName(chord))' 'text.append(KeyChordName(chord))'
mutant settings.write-end src/app/Settings.cpp 'TEndOfGame::Title ? "title" : "quit"' 'TEndOfGame::Title ? "quit" : "title"'
# Bindings: Alt chords before plain keys, a rebound key's old action silent,
# the pad's pause as the pause key.
mutant bindings.alt-first src/platform/Controls.cpp 'for (const bool alt : {true, false})' 'for (const bool alt : {false, true})'
mutant bindings.alt-only-with-alt src/platform/Controls.cpp 'entry.Chord.Key == key && (alt || !entry.Chord.Alt)' 'entry.Chord.Key == key'
mutant bindings.old-key-silent src/platform/Controls.cpp 'return actionKey ? 0 : key;' 'return key;'
mutant bindings.pad-pause-key src/platform/Controls.cpp 'action == TAction::Pause ? VkPause : ActionCode(action)' 'ActionCode(action)'
# The sounds, each a change between two states of the game.
against ulvaren_replay_tests '^SoundLog\.(EachTrigger|ShotAndKill)'
mutant sound.shot-restarts src/app/SoundEvents.cpp '(!before.Shooting || after.ShootDelay > before.ShootDelay)' '(!before.Shooting)'
mutant sound.jump-once src/app/SoundEvents.cpp 'after.Rising && !before.Rising' 'after.Rising'
mutant sound.enemy-dies-once src/app/SoundEvents.cpp 'before.Foes[i] == TFoe::Dying && after.Foes[i] == TFoe::Dead' 'after.Foes[i] == TFoe::Dead'
mutant sound.hero-dies-once src/app/SoundEvents.cpp 'after.HeroDead && !before.HeroDead' 'after.HeroDead'
mutant sound.start-needs-a-level src/app/SoundEvents.cpp 'if (after.Loaded) {' 'if (true) {'
# Recording and playback.
against ulvaren_replay_tests '^(Recording|Playback)\.'
mutant record.run-of-one-kind src/app/ScriptRecorder.cpp 'FRunOpen && FRunKind == kind &&' 'FRunOpen &&'
mutant record.event-name src/app/ScriptRecorder.cpp 'kind == TFormEventKind::Tick ? "tick " : "paint "' 'kind == TFormEventKind::Paint ? "tick " : "paint "'
mutant playback.tick-count src/app/ScriptPlayback.cpp '        case replay::TCommandKind::Tick:
            if (++FDone >= command.Count) {' '        case replay::TCommandKind::Tick:
            if (++FDone > command.Count) {'
# Comparing traces.
against ulvaren_replay_tests '^(TraceCompare|ReplayCompare)\.'
mutant compare.bookkeeping tools/replay/TraceCompare.cpp 'return name == "i" || name == "line";' 'return name == "i";'
mutant compare.picture-apart tools/replay/TraceCompare.cpp 'name == "fbuf" || name.starts_with("field")' 'name == "fbuf"'
mutant compare.value-gone tools/replay/TraceCompare.cpp 'note(name, value, "");' 'static_cast<void>(value);'
# The level check's take-off window.
against ulvaren_tool_tests '^LevelCheck\.TakeOff'
mutant takeoff.warning-edge tools/level/LevelCheck.cpp 'if (t.Ticks < FairTakeOff) {' 'if (t.Ticks <= FairTakeOff) {'
mutant takeoff.neighbours tools/level/TakeOff.cpp 'const bool next = x == lastX + 1;' 'const bool next = x == lastX + 2;'
# The sound tool: what is heard of a built sound.
against ulvaren_tool_tests '^SoundTool\.'
mutant sound-tool.silent tools/sound/Synth.cpp 'std::clamp(value * volume, -1.0, 1.0) * 32767.0' 'std::clamp(value * volume, -1.0, 1.0) * 0.0'
mutant sound-tool.note-pitch tools/sound/SoundSource.cpp 'note.Hz = 440.0 * std::pow(2.0, semitone / 12.0);' 'note.Hz = 440.0 * std::pow(2.0, semitone / 11.0);'
# The page's keys, named by the browser.
against ulvaren_web_tests '^WebKeys\.'
mutant page.numpad-keys src/platform/web/WebKeys.cpp 'static_cast<uint16_t>(96 + pad)' 'static_cast<uint16_t>(95 + pad)'
against fast

# How often TEXT occurs in FILE.
occurrences() {
    TEXT=$2 perl -0777 -ne 'my $n = () = /\Q$ENV{TEXT}\E/g; print $n' "$1"
}

# Writes FILE with its one TEXT replaced by REPLACEMENT.
replace_once() {
    TEXT=$2 REPLACEMENT=$3 perl -0777 -pi -e 's/\Q$ENV{TEXT}\E/$ENV{REPLACEMENT}/' "$1"
}

chosen=()
for i in "${!names[@]}"; do
    if [ -n "$only" ]; then
        [[ ${names[$i]} =~ $only ]] && chosen+=("$i")
    elif [ -n "$all" ] || [ -z "${extras[$i]}" ]; then
        chosen+=("$i")
    fi
done
[ "${#chosen[@]}" -gt 0 ] || {
    echo "mutation: no mutant matches \"$only\"" >&2
    exit 1
}

# Every anchor is checked before anything is built.
lost=0
for i in "${chosen[@]}"; do
    file=$root/${files[$i]}
    if [ ! -f "$file" ]; then
        echo "mutation: ${names[$i]}: no file ${files[$i]}" >&2
        lost=1
        continue
    fi
    count=$(occurrences "$file" "${anchors[$i]}")
    if [ "$count" != 1 ]; then
        echo "mutation: ${names[$i]}: the text to change occurs $count times in ${files[$i]}, not once:" >&2
        printf '%s\n' "${anchors[$i]}" | sed 's/^/    /' >&2
        lost=1
    fi
done
[ "$lost" -eq 0 ] || {
    echo "mutation: the rules' code has moved; bring the mutants above up to date" >&2
    exit 1
}
if [ -n "$check_only" ]; then
    echo "mutation: all ${#chosen[@]} mutants find their text"
    exit 0
fi

folder=$(mkdir -p "${1:-$root/build-mutation}" && cd "${1:-$root/build-mutation}" && pwd)
copy=$folder/source
objects=$folder/build
logs=$folder/logs
saved=$folder/original

# The copy follows the tree by content: a file that differs is copied anew
# (with a new time, so the build sees it), one that is gone is removed.
start=$SECONDS
mkdir -p "$copy" "$logs" "$saved"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -co --exclude-standard -z >"$folder/files"
else
    (cd "$root" && find . -path ./.git -prune -o -path './build*' -prune -o -type f -print0) >"$folder/files"
fi
perl - "$root" "$copy" "$folder/files" <<'PERL'
use strict;
use warnings;
use File::Path qw(make_path);
my ($root, $copy, $list) = @ARGV;
sub slurp {
    my ($file) = @_;
    open(my $in, '<:raw', $file) or return undef;
    local $/;
    my $bytes = <$in>;
    close $in;
    return $bytes // '';
}
my %wanted;
open(my $names, '<', $list) or die "$list: $!";
{
    local $/ = "\0";
    while (my $rel = <$names>) {
        chomp $rel;
        $rel =~ s{^\./}{};
        my $from = "$root/$rel";
        next unless -f $from;
        $wanted{$rel} = 1;
        my $bytes = slurp($from);
        my $there = slurp("$copy/$rel");
        next if defined $there && $there eq $bytes;
        (my $dir = "$copy/$rel") =~ s{/[^/]*$}{};
        make_path($dir);
        open(my $out, '>:raw', "$copy/$rel") or die "$copy/$rel: $!";
        print $out $bytes;
        close $out or die "$copy/$rel: $!";
        chmod((stat $from)[2] & 07777, "$copy/$rel");
    }
}
sub prune {
    my ($dir, $prefix) = @_;
    opendir(my $entries, $dir) or return;
    for my $name (grep { $_ ne '.' && $_ ne '..' } readdir $entries) {
        my $rel = $prefix eq '' ? $name : "$prefix/$name";
        if (-d "$dir/$name" && !-l "$dir/$name") {
            prune("$dir/$name", $rel);
        } elsif (!$wanted{$rel}) {
            unlink "$dir/$name";
        }
    }
}
prune($copy, '');
PERL

# Whatever happens, the copy is left as the tree is.
current=
restore() {
    if [ -n "$current" ]; then
        cp "$saved/current" "$copy/$current"
        current=
    fi
}
trap restore EXIT
trap 'restore; exit 130' INT
trap 'restore; exit 143' TERM

# No debug information and light optimisation: quick to compile and link,
# and the tests' results do not depend on it. Warnings stay warnings, since a
# mutant may well draw one.
cmake -S "$copy" -B "$objects" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_C_FLAGS=-O1 \
    >"$logs/configure.log" 2>&1 || {
    cat "$logs/configure.log"
    exit 1
}
# build TARGET...
build() {
    cmake --build "$objects" --target "$@" -j"$jobs"
}
# run_tests SELECTION: the fast tests when SELECTION is empty.
run_tests() {
    if [ -z "$1" ]; then
        ctest --test-dir "$objects" -L fast -j"$jobs" --stop-on-failure --timeout 60
    else
        ctest --test-dir "$objects" -R "$1" -j"$jobs" --stop-on-failure --timeout 60
    fi
}
# Every test program and every selection the chosen mutants use, once.
used_targets=()
used_selections=()
for i in "${chosen[@]}"; do
    [[ " ${used_targets[*]} " == *" ${targets[$i]} "* ]] || used_targets+=("${targets[$i]}")
    seen=
    for s in "${used_selections[@]}"; do
        [ "$s" = "${selections[$i]}" ] && seen=1
    done
    [ -n "$seen" ] || used_selections+=("${selections[$i]}")
done
build "${used_targets[@]}" >"$logs/build.log" 2>&1 || {
    tail -n 40 "$logs/build.log"
    echo "mutation: the unchanged source does not build" >&2
    exit 1
}
baseline_start=$SECONDS
: >"$logs/baseline.log"
tests_run=0
for s in "${used_selections[@]}"; do
    run_tests "$s" >>"$logs/baseline.log" 2>&1 || {
        tail -n 40 "$logs/baseline.log"
        echo "mutation: the tests ${s:-labelled fast} fail on the unchanged source" >&2
        exit 1
    }
    tests_run=$((tests_run + $(grep -oE 'tests passed, 0 tests failed out of [0-9]+' "$logs/baseline.log" |
        tail -n1 | grep -oE '[0-9]+$')))
done
echo "mutation: source copied and built in $((baseline_start - start)) s;" \
    "the $tests_run tests the mutants meet pass in $((SECONDS - baseline_start)) s"

killed=0
survived=()
broken=()
for i in "${chosen[@]}"; do
    name=${names[$i]}
    file=${files[$i]}
    mutant_start=$SECONDS
    cp "$copy/$file" "$saved/current"
    current=$file
    replace_once "$copy/$file" "${anchors[$i]}" "${replacements[$i]}"
    if cmp -s "$copy/$file" "$saved/current"; then
        restore
        echo "mutation: $name changed nothing in $file" >&2
        exit 1
    fi
    log=$logs/$name.log
    if ! build "${targets[$i]}" >"$log" 2>&1; then
        fate="not built"
        broken+=("$name")
    elif run_tests "${selections[$i]}" >>"$log" 2>&1; then
        fate="SURVIVED"
        survived+=("$name")
    else
        by=$(grep -m1 -E '^[[:space:]]*[0-9]+ - .* \((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Child aborted)' \
            "$log" | sed -E 's/^[[:space:]]*[0-9]+ - //; s/ \(.*//')
        fate="killed by ${by:-the fast tests}"
        killed=$((killed + 1))
    fi
    restore
    printf 'mutation: %-26s %s (%d s)\n' "$name" "$fate" $((SECONDS - mutant_start))
done
total=${#chosen[@]}
echo "mutation: $killed of $total mutants killed, kill ratio $((100 * killed / total)) %;" \
    "$((SECONDS - start)) s in all; logs in $logs"
if [ "${#survived[@]}" -gt 0 ]; then
    echo "mutation: survived: ${survived[*]}" >&2
fi
if [ "${#broken[@]}" -gt 0 ]; then
    echo "mutation: did not build (see their logs): ${broken[*]}" >&2
fi
[ "$killed" -eq "$total" ]
