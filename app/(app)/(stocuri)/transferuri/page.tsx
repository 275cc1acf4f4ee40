import { Suspense } from "react";
import { TransfersPage } from "@/components/stock/TransfersPage";

export default function Page() {
  return (
    <Suspense>
      <TransfersPage />
    </Suspense>
  );
}
