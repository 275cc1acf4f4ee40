import { SettingsHomePage } from "@/components/settings/SettingsHomePage";

export default function Page() {
  return <SettingsHomePage />;
}
