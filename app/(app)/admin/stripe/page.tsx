import { PlatformPanelPage } from "@/components/admin/platform/services/PlatformApiPage";
import { PlatformStripePanel } from "@/components/admin/platform/services/StripePanel";

export default function Page() {
  return (
    <PlatformPanelPage title="Stripe">
      <PlatformStripePanel />
    </PlatformPanelPage>
  );
}
