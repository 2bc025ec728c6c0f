/*
 * Creates a table button as a CustomMenuItemImage and then applies scale, position and tag. A
 * failed image load ends the creation before any of these is set.
 */
#include "menus/CardoriaKey.h"

#include "common/GameManager.h"
#include "engine/base/Create.h"

using namespace engine;

CardoriaKey* CardoriaKey::create(const std::string& normal, const std::string& selected, float scaleType,
                                 const Vec2& position, const MenuCallback& callback, int tag) {
    CardoriaKey* key = finishCreateWith(new CardoriaKey(), [&](CardoriaKey* made) {
        return made->initWithNormalImage(normal, selected, callback);
    });
    if (key == nullptr) return nullptr;
    const int type = static_cast<int>(scaleType);
    // Only whole types in range set a scale: 1.0 picks the vertical factor, while 1.5 is cut to 1,
    // no longer matches and leaves the scale alone, as does -1.
    if (scaleType == static_cast<float>(type) && type >= GameManager::kScaleX &&
        type <= GameManager::kScaleFitted)
        key->setScale(GameManager::sharedGameManager()->getScaleForType(type));
    key->setPosition(position);
    key->setTag(tag);
    return key;
}
