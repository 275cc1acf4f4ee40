import { Suspense } from "react";
import { StockCountsPage } from "@/components/stock/StockCountsPage";

export default function Page() {
  return (
    <Suspense>
      <StockCountsPage />
    </Suspense>
  );
}
