import { Suspense } from "react";
import { InvoicingSettingsPage } from "@/components/settings/InvoicingSettingsPage";

export default function Page() {
  return (
    <Suspense>
      <InvoicingSettingsPage />
    </Suspense>
  );
}
