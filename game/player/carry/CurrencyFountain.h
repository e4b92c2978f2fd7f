#pragma once
// The burst of currency particles on the hero that plays whenever the wallet spends a currency
// (PlayerController.currencyFountain). One entry per currency the wallet can spend; a spending
// of a currency without an entry shows nothing.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "game/player/carry/CarryableType.h"

struct ParticlesCurrency {
    CarryableType ct = CarryableType::Cash;
    engine::Ref<engine::ParticleSystem> ps;  // the burst; may be empty
    // What draws the burst. The engine's particle systems draw themselves, so this is the same
    // system as ps (or empty); nothing reads it.
    engine::Ref<engine::ParticleSystem> psRenderer;

    template <class V> void Fields(V& v) {
        v("ct", ct);
        v("ps", ps);
        v("psRenderer", psRenderer);
    }
};

class CurrencyFountain : public engine::Behaviour {
    ENGINE_COMPONENT(CurrencyFountain, engine::Behaviour)
public:
    std::vector<ParticlesCurrency> particlesCurrencies;  // the first entry of a currency counts

    template <class V> void Fields(V& v) { v("particlesCurrencies", particlesCurrencies); }

    // Plays (or stops) the burst of the first entry for ct; nothing without one.
    void PlayCurrencyFountain(CarryableType ct);
    void StopCurrencyFountain(CarryableType ct);

private:
    engine::ParticleSystem* SystemOf(CarryableType ct) const;
};
