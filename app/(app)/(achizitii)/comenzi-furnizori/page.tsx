import { Suspense } from "react";
import { SupplierOrdersPage } from "@/components/purchases/SupplierOrdersPage";

export default function Page() {
  return (
    <Suspense>
      <SupplierOrdersPage />
    </Suspense>
  );
}
