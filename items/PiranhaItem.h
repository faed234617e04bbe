#pragma once
#include "board/Item.h"
#include "engine/core/Ref.h"

// Sits on a bubble and opens or closes its mouth after every shot: closed, it shields the
// bubble from every event; open, it lets everything through and leaves with the bubble.
class PiranhaItem : public Item, public ITurnStepItem {
public:
    ItemType GetItemType() const override { return ItemType::PiranhaOpen; }
    void CreateView() override;
    void Show() override;
    bool OnBlast() override { return !_open; }
    bool PassesEvents() const override { return _open; }
    void RefreshView() override;
    void OnTurnStep() override;
    virtual bool StartsOpen() const { return true; }

    bool IsOpen() const { return _open; }

protected:
    bool _open = true;
    eng::Ref<eng::Node> _openPart;
    eng::Ref<eng::Node> _closedPart;
};

class PiranhaCloseItem : public PiranhaItem {
public:
    ItemType GetItemType() const override { return ItemType::PiranhaClose; }
    bool StartsOpen() const override { return false; }
};
