import { Suspense } from "react";
import { IntegrationsSettingsPage } from "@/components/integrations/IntegrationsSettingsPage";

export default function Page() {
  return (
    <Suspense>
      <IntegrationsSettingsPage />
    </Suspense>
  );
}
