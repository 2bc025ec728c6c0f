#!/usr/bin/env bash
# Fails when an include runs up the layers: engine/ must not include the game (Classes/) or the
# platform (platform/), the game must not include the platform, inside the game each folder includes
# only the folders below it (cards common player services commerce menus table app) and no modules
# include each other in a circle, the desktop stand-ins (platform/desktop/) see of the game only the
# interfaces it owns, the services (services/) only its wire contract, and neither the game nor the
# platform includes jansson (they read JSON through engine/json/Json.h).
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
complain() {
    echo "layers: $1" >&2
    status=1
}

# Prints "file:line:name" for every quoted include of the files under a folder.
quoted_includes() {
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$1" |
        sed -E 's/^([^:]+:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1:\2/'
}

while IFS=: read -r file line name; do
    [ -n "$file" ] || continue
    case "$name" in
        platform/* | Classes/*) complain "$file:$line includes $name (engine/ sits below the game and the platform)" ;;
        *) if [ -e "Classes/$name" ] && [ ! -e "$(dirname "$file")/$name" ] && [ ! -e "$name" ]; then
               complain "$file:$line includes the game's $name (engine/ sits below the game)"
           fi ;;
    esac
done < <(quoted_includes engine)

while IFS=: read -r file line name; do
    [ -n "$file" ] || continue
    case "$name" in
        platform/*) complain "$file:$line includes $name (the game sits below the platform)" ;;
    esac
done < <(quoted_includes Classes)

# Inside the game each folder includes only the folders below it, bottom first: cards/ (cards, shoe,
# hands) includes nothing else of the game; common/ (the game's toolkit, build settings, stored keys,
# the one shutdown and the shared widgets) the cards at most; then the records (player/), the
# services (services/), the store (commerce/), the menus (menus/), the table (table/) and on top the
# application (app/), which registers with the folders below what they hand up without naming it.
CLASSES_ORDER=(cards common player services commerce menus table app)
rank_of() {
    local i
    for i in "${!CLASSES_ORDER[@]}"; do
        if [ "${CLASSES_ORDER[$i]}" = "$1" ]; then
            echo "$i"
            return
        fi
    done
    echo -1
}
for dir in Classes/*/; do
    folder=$(basename "$dir")
    [ "$(rank_of "$folder")" -ge 0 ] ||
        complain "Classes/$folder/ has no place in the order of the game's folders (CLASSES_ORDER in scripts/check-layers.sh)"
done
# Edges "includer included" between modules (a class's header and source) of the game, for the
# circle check below.
module_edges=""
while IFS=: read -r file line name; do
    [ -n "$file" ] || continue
    [ -e "Classes/$name" ] || continue
    from=${file#Classes/}
    folder=${from%%/*}
    target=${name%%/*}
    if [ "$folder" != "$target" ] && [ "$(rank_of "$target")" -ge "$(rank_of "$folder")" ]; then
        if [ "$folder" = cards ]; then
            complain "$file:$line includes $name (cards/ includes nothing else of the game)"
        else
            complain "$file:$line includes $name ($folder/ sits below $target/; the order is ${CLASSES_ORDER[*]})"
        fi
    fi
    # The table scene hands its parts to classes of table/ that work on it (GameScene&): their
    # sources include GameScene.h while the scene includes their headers, which is not counted.
    case "$file:$name" in Classes/table/*.cpp:table/GameScene.h) continue ;; esac
    [ "${from%.*}" = "${name%.*}" ] || module_edges+="${from%.*} ${name%.*}"$'\n'
done < <(quoted_includes Classes)

# No circle of includes between the game's modules: tsort names the modules of each one it finds.
if ! circles=$(printf '%s' "$module_edges" | tsort 2>&1 >/dev/null); then
    while IFS= read -r circle; do
        complain "a circle of includes between modules of Classes/:$circle"
    done < <(awk '/input contains a loop/ { if (c != "") print c; c = ""; next }
                  { sub(/^tsort: /, ""); c = c " " $0 }
                  END { if (c != "") print c }' <<<"$circles")
fi

# The game's interfaces the stand-ins implement; everything else of the game is the application's.
GAME_INTERFACES=" services/NativePeer.h services/AdNetworkPlugin.h services/ServiceWire.h "
while IFS=: read -r file line name; do
    [ -n "$file" ] || continue
    if [ -e "Classes/$name" ] && [[ "$GAME_INTERFACES" != *" $name "* ]]; then
        complain "$file:$line includes the game's $name (platform/desktop/ sees only the game's interfaces)"
    fi
done < <(quoted_includes platform/desktop)

# The services link neither the engine nor the game: of the game they share the wire contract only.
if [ -d services ]; then
    while IFS=: read -r file line name; do
        [ -n "$file" ] || continue
        case "$name" in
            engine/* | platform/* | Classes/*) complain "$file:$line includes $name (services/ links neither the engine nor the game)" ;;
            services/ServiceWire.h) ;;
            *) if [ -e "Classes/$name" ]; then
                   complain "$file:$line includes the game's $name (services/ shares only services/ServiceWire.h)"
               fi ;;
        esac
    done < <(quoted_includes services)
fi

while IFS=: read -r file line; do
    [ -n "$file" ] || continue
    complain "$file:$line includes jansson (read JSON through engine/json/Json.h)"
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]jansson\.h[>"]' \
             Classes platform | cut -d: -f1,2)

exit "$status"
