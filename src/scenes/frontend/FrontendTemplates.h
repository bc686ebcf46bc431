#pragma once

namespace hex {

// Registers the panel templates of the ladder set-up, the collection, the settings and the
// pages they open: "PlaygroundPage", "CollectionPage", "PurchasePrompt", "CollectionLite",
// "LanguageSelector", "ProductionStaff" and the rules help "GameAssistant".
void RegisterPageTemplates();

}  // namespace hex
