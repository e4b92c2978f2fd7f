/*
 * Plays or stops the particle system found for a currency, and does nothing when the search gives
 * null.
 */
#include "game/player/carry/CurrencyFountain.h"

engine::ParticleSystem* CurrencyFountain::SystemOf(CarryableType ct) const {
    for (const ParticlesCurrency& entry : particlesCurrencies) {
        // The first match ends the search even if its ps is empty.
        if (entry.ct == ct) return entry.ps.get();
    }
    return nullptr;
}

void CurrencyFountain::PlayCurrencyFountain(CarryableType ct) {
    if (engine::ParticleSystem* ps = SystemOf(ct)) ps->Play();
}

void CurrencyFountain::StopCurrencyFountain(CarryableType ct) {
    if (engine::ParticleSystem* ps = SystemOf(ct)) ps->Stop();
}
