import { PlatformPanelPage } from "@/components/admin/platform/services/PlatformApiPage";
import { PlatformSatellitePanel } from "@/components/admin/platform/services/CredentialsPanels";

export default function Page() {
  return (
    <PlatformPanelPage title="Satelit (Copernicus)">
      <PlatformSatellitePanel />
    </PlatformPanelPage>
  );
}
