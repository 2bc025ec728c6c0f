#!/usr/bin/env bash
# Fails when an include runs up the layers: engine/ must not include the game (Classes/) or the
# platform (platform/), the game must not include the platform, inside the game the rules and
# records (cards/, player/, services/) must not include the screens (table/, menus/), the desktop stand-ins
# (platform/desktop/) see of the game only the interfaces it owns, the services (services/) only its
# wire contract, and neither the game nor the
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

# Inside the game the rules and records sit below the screens and never reach up: cards/ (cards,
# shoe, hands) includes nothing else of the game; player/ and services/ include nothing of the
# screens (table/, menus/), which listen for what they announce instead.
while IFS=: read -r file line name; do
    [ -n "$file" ] || continue
    [ -e "Classes/$name" ] || continue
    folder=${file#Classes/}
    folder=${folder%%/*}
    case "$folder:${name%%/*}" in
        cards:cards) ;;
        cards:*) complain "$file:$line includes $name (cards/ includes nothing else of the game)" ;;
        player:table | player:menus | services:table | services:menus)
            complain "$file:$line includes $name (records and services sit below the screens: screens listen for their announcements)" ;;
    esac
done < <(quoted_includes Classes)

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
