export { SettingsPageHeader } from "./SettingsPageHeader";
export { SettingsSection } from "./SettingsSection";
export { SettingsRow } from "./SettingsRow";
export { SettingsLinkCard } from "./SettingsLinkCard";
