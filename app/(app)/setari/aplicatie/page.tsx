import { AppSettingsPage } from "@/components/settings/app/AppSettingsPage";

export default function Page() {
  return <AppSettingsPage />;
}
