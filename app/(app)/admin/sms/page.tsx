import { PlatformPanelPage } from "@/components/admin/platform/services/PlatformApiPage";
import { PlatformSmsPanel } from "@/components/admin/platform/services/SmsPanel";

export default function Page() {
  return (
    <PlatformPanelPage title="SMS">
      <PlatformSmsPanel />
    </PlatformPanelPage>
  );
}
