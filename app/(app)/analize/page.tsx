import { AnalyticsOverviewPage } from "@/components/analytics/AnalyticsOverviewPage";

export default function Page() {
  return <AnalyticsOverviewPage />;
}
