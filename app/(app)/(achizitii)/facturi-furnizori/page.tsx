import { Suspense } from "react";
import { SupplierInvoicesPage } from "@/components/purchases/SupplierInvoicesPage";

export default function Page() {
  return (
    <Suspense>
      <SupplierInvoicesPage />
    </Suspense>
  );
}
