import { ClientPortalSettingsPage } from "@/components/settings/portal/ClientPortalSettingsPage";

export default function Page() {
  return <ClientPortalSettingsPage />;
}
