import { PlatformPanelPage } from "@/components/admin/platform/services/PlatformApiPage";
import { PlatformOpenBankingPanel } from "@/components/admin/platform/services/CredentialsPanels";

export default function Page() {
  return (
    <PlatformPanelPage title="Open Banking">
      <PlatformOpenBankingPanel />
    </PlatformPanelPage>
  );
}
