import { Suspense } from "react";
import { ReplenishmentPage } from "@/components/purchases/CatalogueReports";

export default function Page() {
  return (
    <Suspense>
      <ReplenishmentPage />
    </Suspense>
  );
}
