import { Suspense } from "react";
import { SgrReportPage } from "@/components/purchases/CatalogueReports";

export default function Page() {
  return (
    <Suspense>
      <SgrReportPage />
    </Suspense>
  );
}
