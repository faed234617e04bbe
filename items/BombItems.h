#pragma once
#include <memory>

#include "board/Item.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "items/BoosterItems.h"

// The power items a level places on the board: the bubble bomb and the horizon bubble.

// The bubble bomb: a touch by a landing bubble or a blast sets it off, and with it every bubble
// bomb connected to it through bombs, wave by wave (0.1 s apart), each blasting its six
// neighbours. The chain holds the board lock until the last of its explosions has ended.
class BubbleBombItem : public Item {
public:
    // The delay between two waves of a chain.
    static constexpr float kWaveDelay = 0.1f;
    // The bomb's sound does not repeat faster than this (a chain goes off in quick waves).
    static constexpr float kSoundInterval = 0.1f;

    ItemType GetItemType() const override { return ItemType::BubbleBomb; }
    void OnClear() override;
    void CreateView() override;
    void Show() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;

    // Sets off the chain this bomb belongs to; nothing once the bomb is set to explode.
    void Trigger();
    // Set to explode after `delay` seconds, alone (no chain waits for it).
    void Explode(float delay);
    // This bomb has been set to explode (until it is back in its pool).
    bool IsFired() const { return _fired; }

    // What a chain waits for: the explosions it started that have not ended yet. Every
    // explosion reports its end once, also when it ends early.
    struct Chain {
        int pending = 0;
    };

private:
    void _explode(float delay, std::shared_ptr<Chain> chain);
    static eng::Routine _chainRoutine(ItemToken self);
    static eng::Routine _explodeRoutine(ItemToken self, float delay, std::shared_ptr<Chain> chain);
    void _takeIdleEffect();

    bool _fired = false;
    LentEffect _idleEffect;
    eng::Tween _swell;  // the bomb swells while it waits for its wave
};

// The horizon bubble: the line booster placed on the board. Touched by a landing bubble or hit
// by an effect it clears its whole row; only its picture and its glow's layer differ.
class BubbleHorizonItem : public PropHorizonItem {
public:
    ItemType GetItemType() const override { return ItemType::BubbbleHorizon; }
    void LoadHorizonView() override;
    // Its glow under "show/effect", on the item-particle layer of its layer.
    void ShowIdleEffect() override;
};
