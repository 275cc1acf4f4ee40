import { Suspense } from "react";
import { ETransportPage } from "@/components/etransport/ETransportPage";

export default function Page() {
  return (
    <Suspense>
      <ETransportPage />
    </Suspense>
  );
}
