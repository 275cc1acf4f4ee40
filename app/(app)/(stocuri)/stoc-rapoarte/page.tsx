import { Suspense } from "react";
import { StockReportsPage } from "@/components/stock/StockReportsPage";

export default function Page() {
  return (
    <Suspense>
      <StockReportsPage />
    </Suspense>
  );
}
