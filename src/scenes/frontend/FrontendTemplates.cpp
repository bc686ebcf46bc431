/*
 * Binds panel names to the functions that build them. The builders are handed over uncalled, so
 * registering creates no panel. The leaderboard and battle headers are included because the list
 * reaches beyond the frontend's own pages.
 */
#include "scenes/frontend/FrontendTemplates.h"

#include "engine/Assets.h"
#include "online/backend/LeaderboardPage.h"
#include "scenes/battle/GameResultCtrl.h"
#include "scenes/battle/GamePauseCtrl.h"
#include "scenes/frontend/CollectionPage.h"
#include "scenes/frontend/PlaygroundPage.h"
#include "scenes/frontend/SettingsPage.h"

namespace hex {

void RegisterPageTemplates() {
    // A further panel needs its own pair here, its name and its builder.
    Templates::Register(AssetName::PlaygroundPage, BuildPlaygroundPage);
    Templates::Register(AssetName::MapDetail, BuildMapDetail);
    Templates::Register(AssetName::CollectionPage, BuildCollectionPage);
    Templates::Register(AssetName::PurchasePrompt, BuildPurchasePrompt);
    Templates::Register(AssetName::CollectionLite, BuildCollectionLite);
    Templates::Register(AssetName::LanguageSelector, BuildLanguageSelector);
    Templates::Register(AssetName::ProductionStaff, BuildProductionStaff);
    Templates::Register(AssetName::GameAssistant, BuildGameAssistant);
    Templates::Register(AssetName::LeaderboardPage, BuildLeaderboardPage);
    Templates::Register(AssetName::GameSummary, BuildGameSummary);
}

}  // namespace hex
