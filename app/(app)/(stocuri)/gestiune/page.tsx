import { Suspense } from "react";
import { WarehousesPage } from "@/components/stock/WarehousesPage";

export default function Page() {
  return (
    <Suspense>
      <WarehousesPage />
    </Suspense>
  );
}
