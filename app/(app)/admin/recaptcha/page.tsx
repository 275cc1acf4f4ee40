import { PlatformPanelPage } from "@/components/admin/platform/services/PlatformApiPage";
import { PlatformRecaptchaPanel } from "@/components/admin/platform/services/RecaptchaPanel";

export default function Page() {
  return (
    <PlatformPanelPage title="reCAPTCHA">
      <PlatformRecaptchaPanel />
    </PlatformPanelPage>
  );
}
