import { RouteOptimizationPage } from "@/components/transport/planning/RouteOptimizationPage";

export default function Page() {
  return <RouteOptimizationPage />;
}
