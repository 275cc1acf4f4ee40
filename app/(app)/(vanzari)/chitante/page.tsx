import { Suspense } from "react";
import { ReceiptsPage } from "@/components/payments/ReceiptsPage";

export default function Page() {
  return (
    <Suspense>
      <ReceiptsPage />
    </Suspense>
  );
}
