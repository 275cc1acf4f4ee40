import { PlatformPanelPage } from "@/components/admin/platform/services/PlatformApiPage";
import { PlatformEmailPanel } from "@/components/admin/platform/services/EmailPanel";

export default function Page() {
  return (
    <PlatformPanelPage title="SMTP">
      <PlatformEmailPanel />
    </PlatformPanelPage>
  );
}
