import { CustomerAnalyticsPage } from "@/components/analytics/CustomerAnalyticsPage";

export default function Page() {
  return <CustomerAnalyticsPage />;
}
