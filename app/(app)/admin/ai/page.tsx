import { PlatformPanelPage } from "@/components/admin/platform/services/PlatformApiPage";
import { PlatformAiPanel } from "@/components/admin/platform/services/AiPanel";

export default function Page() {
  return (
    <PlatformPanelPage title="AI (Claude/OpenAI)">
      <PlatformAiPanel />
    </PlatformPanelPage>
  );
}
